// The SDL window, keyboard and sound front end (the only code that includes SDL).
#pragma once
