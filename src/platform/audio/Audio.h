#pragma once
// The audio module: clips (made in code or given as samples), AudioSource and AudioListener
// components, the mixer with its decibel parameters, and the AudioService that plays everything
// through OpenAL — or quietly plays nothing when there is no sound device. Game code includes this
// header; everything it needs is reached from the current engine (AudioService::Get(),
// SoundLibrary::Get()). Nothing here knows of the game.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
