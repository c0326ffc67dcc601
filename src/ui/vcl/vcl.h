#pragma once

// The whole control layer, for the window's unit.
#include "ui/vcl/application.h"
#include "ui/vcl/button.h"
#include "ui/vcl/check_box.h"
#include "ui/vcl/combo_box.h"
#include "ui/vcl/form.h"
#include "ui/vcl/label.h"
#include "ui/vcl/mask_edit.h"
#include "ui/vcl/memo.h"
#include "ui/vcl/radio_group.h"
#include "ui/vcl/save_dialog.h"
