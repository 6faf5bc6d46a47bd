// The window list, empty until the start-up sequence fills it.
#include "ui/windowList.h"

std::vector<window*> windowList;
