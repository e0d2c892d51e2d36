#include "platform/sdl/SdlFrontEnd.h"
