// The backend every platform operation goes to.
#include "platform/backend.h"

namespace {
Backend* current = nullptr;
GameObserver* observer = nullptr;
}  // namespace

void UseBackend(Backend* backend, GameObserver* watcher) {
    current = backend;
    observer = watcher;
}

Backend& CurrentBackend() {
    return *current;
}

Backend* BackendInUse() {
    return current;
}

GameObserver* CurrentObserver() {
    return observer;
}
