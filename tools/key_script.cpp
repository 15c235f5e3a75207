#include "key_script.h"
