// Number texts: an integer in decimal, a value in fixed point with two decimals.
#pragma once

// Both write a NUL-terminated text of at most `size` - 1 characters.
void IntToText(int value, char* out, int size);
// As C's "%.2f": -2.8e-14 gives "-0.00".
void RealToText(double value, char* out, int size);
