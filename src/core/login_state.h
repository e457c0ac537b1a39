#pragma once
// The title screen's choice lives on the title screen's manager.
#include "ui/login_manager.h"
