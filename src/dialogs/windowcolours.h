// The window colour roles the dialogs draw with (one definition, in the toolkit).
#pragma once

#include "toolkit/windowcolours.h"
