// The template of the about box (IDD_ABOUTBOX).
#pragma once

#include "DialogTemplate.h"

extern const DialogTemplate kAboutBoxTemplate;
