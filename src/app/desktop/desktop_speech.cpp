// The window's game said aloud.
#include "app/desktop/desktop_speech.h"

#include <gio/gio.h>

// Passes the game's lines to the speech output and reads the desktop's screen reader setting.
// Start comes before Speak: it opens the output and keeps a pointer to the front, which must stay
// alive while lines are spoken, as Speak tells it of a line that fails.
bool DesktopSpeech::Start(SessionFront& front, std::string& problem) {
    front_ = &front;
    return output_.Open(problem);
}

void DesktopSpeech::Speak(const std::string& text, bool answer) {
    if (!output_.IsOpen()) return;
    std::string problem;
    if (!output_.Say(text.c_str(),
                     answer ? SpeechOutput::Weight::Answer : SpeechOutput::Weight::Passing,
                     problem) &&
        front_ != nullptr)
        front_->Tell(problem);
}

bool ScreenReaderOn() {
    // Looked up first: GSettings aborts the program on a schema it does not have.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return false;
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE);
    if (schema == nullptr) return false;
    bool on = false;
    // Reading a key that the schema lacks would abort too, so an older or different schema counts
    // as off.
    if (g_settings_schema_has_key(schema, "screen-reader-enabled")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        on = g_settings_get_boolean(settings, "screen-reader-enabled") != FALSE;
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return on;
}
