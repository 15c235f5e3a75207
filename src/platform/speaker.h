// Speaker and timing: a tone sounds from Sound until NoSound; Delay waits.
#pragma once

void Sound(int hz);
void NoSound();
void Delay(int ms);
