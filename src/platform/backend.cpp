// The backend every platform operation goes to.
#include "platform/backend.h"

namespace {
Backend* current = nullptr;
}

void UseBackend(Backend* backend) {
    current = backend;
}

Backend& CurrentBackend() {
    return *current;
}
