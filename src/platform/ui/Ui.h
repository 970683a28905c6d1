#pragma once
// The UI toolkit: retained, component-based screens on canvases, for every layer above the platform.
// Game code builds a screen by creating GameObjects under a Canvas and adding components (or with the
// Widgets.h factories), shows it by activating its object and animates it with tweens (UiTweens.h for
// colour and alpha). UiSystem lays out, hit-tests and routes input each frame and builds the draw list
// the renderer draws; everything works headless (no GPU is needed for layout, hit tests or the list).
// Coordinates: canvas units on a 1920×1080 reference, y up inside RectTransforms; screen pixels y down.
// Main thread only.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LoadingScreen.h"
#include "platform/ui/NumberCounter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"
