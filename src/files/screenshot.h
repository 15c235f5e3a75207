// Screenshots: the 640 x 480 screen saved as a PNG named by date and time.
#pragma once

#include <ctime>
#include <string>

// ScreenshotName: "torvel-YYYYMMDD-HHMMSS.png" for `number` 1, with
// "-2", "-3" ... before ".png" for the later numbers.
std::string ScreenshotName(const std::tm& when, int number);

// SaveScreenshot writes the screen into `folder` under the first name of
// ScreenshotName(when, 1, 2, ...) that is not taken, never replacing a file.
// Returns true with the file's path in `saved`; false with a one-line reason
// in `error`, leaving no file behind.
bool SaveScreenshot(const std::string& folder, const std::tm& when, std::string& saved,
                    std::string& error);
