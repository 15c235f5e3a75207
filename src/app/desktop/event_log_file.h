// EventLogFile: the event log written to a file as it happens (the window's
// TORVEL_EVENT_LOG), one line each, unbuffered, so that a test can follow the
// real window. A line that cannot be written stops the log with a message on
// standard error, so that a log is never silently missing lines in its middle.
#pragma once

#include "platform/event_log.h"

class EventLogFile : public EventSink {
  public:
    explicit EventLogFile(int fd) : fd_(fd) {}
    void Event(const char* line) override;

  private:
    int fd_;
};
