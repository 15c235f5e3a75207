// Speech through speech-dispatcher.
#include "backends/speech/speech_output.h"

#include <libspeechd.h>

#include <cstdlib>

namespace {

SPDConnection* Connection(void* connection) {
    return static_cast<SPDConnection*>(connection);
}

}  // namespace

SpeechOutput::~SpeechOutput() {
    Close();
}

bool SpeechOutput::Open(std::string& problem) {
    Close();
    char* error = nullptr;
    connection_ = spd_open2("torvel", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (connection_ == nullptr) {
        problem = "no speech: speech-dispatcher cannot be reached";
        // Its first sentence says why; the rest is the library's account of
        // its own attempts.
        std::string why = error != nullptr ? error : "";
        if (why.rfind("Error: ", 0) == 0) why.erase(0, 7);
        why = why.substr(0, why.find(". "));
        if (!why.empty()) problem += " (" + why + ")";
        std::free(error);
        return false;
    }
    std::free(error);
    return true;
}

bool SpeechOutput::Say(const char* text, Weight weight, std::string& problem) {
    if (connection_ == nullptr) return false;
    // A message waits for what is being said; a text is cut by any later
    // message or text.
    const SPDPriority priority = weight == Weight::Answer ? SPD_MESSAGE : SPD_TEXT;
    if (spd_say(Connection(connection_), priority, text) >= 0) return true;
    problem = "speech stopped: speech-dispatcher no longer answers";
    Close();
    return false;
}

void SpeechOutput::Close() {
    if (connection_ == nullptr) return;
    spd_close(Connection(connection_));
    connection_ = nullptr;
}
