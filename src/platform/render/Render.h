#pragma once
// The render module: everything that makes the pixels of the 3-D world. Meshes, textures and
// materials are plain shared data that work headless (no GL until a window attaches a context to the
// Renderer). Components put things in the world: MeshRenderer, Camera, Light, TextMesh3D,
// ParticleSystem. The Renderer service draws them each frame and owns the environment (sky, fog),
// post effects (vignette) and quality settings. Any game or platform code may include this header;
// only the app attaches and detaches the GL context.
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderLayers.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/render/Texture.h"
