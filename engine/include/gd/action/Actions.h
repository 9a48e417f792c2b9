// Every action and easing in one include, for scene code.
#pragma once

#include "gd/action/Action.h"
#include "gd/action/ActionManager.h"
#include "gd/action/DelayTime.h"
#include "gd/action/Ease.h"
#include "gd/action/FadeTo.h"
#include "gd/action/InstantActions.h"
#include "gd/action/JumpBy.h"
#include "gd/action/MoveBy.h"
#include "gd/action/RepeatForever.h"
#include "gd/action/RotateTo.h"
#include "gd/action/ScaleTo.h"
#include "gd/action/Sequence.h"
#include "gd/action/Spawn.h"
