// The joystick handle the controller's reads take, declared as SDL declares it but without SDL's
// headers: code that only hands it on (the keyboards' pad records) builds where SDL is not.
#pragma once

struct _SDL_Joystick;
typedef struct _SDL_Joystick SDL_Joystick;
