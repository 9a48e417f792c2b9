// Every public engine header at once, for game code and tools that use most of the engine.
#pragma once

#include "gd/base/Color.h"
#include "gd/base/Geometry.h"
#include "gd/base/Log.h"
#include "gd/base/RefCounted.h"

#include "gd/platform/Platform.h"

#include "gd/render/BlendFunc.h"
#include "gd/render/Image.h"
#include "gd/render/PngWriter.h"
#include "gd/render/Renderer.h"

#include "gd/assets/Assets.h"
#include "gd/assets/Font.h"
#include "gd/assets/ParticleConfig.h"
#include "gd/assets/SpriteFrame.h"
#include "gd/assets/Texture.h"

#include "gd/audio/AudioEngine.h"
#include "gd/audio/RecordingAudio.h"

#include "gd/storage/SettingsStore.h"

#include "gd/action/Action.h"
#include "gd/action/ActionManager.h"
#include "gd/action/Actions.h"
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

#include "gd/scene/Label.h"
#include "gd/scene/Layer.h"
#include "gd/scene/Menu.h"
#include "gd/scene/MenuItem.h"
#include "gd/scene/Node.h"
#include "gd/scene/ParticleSystem.h"
#include "gd/scene/RenderTexture.h"
#include "gd/scene/Scene.h"
#include "gd/scene/Sprite.h"

#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/runtime/Scheduler.h"
#include "gd/runtime/Touch.h"
#include "gd/runtime/TouchDispatcher.h"
