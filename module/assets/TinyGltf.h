#pragma once
// tinygltf as the GLB importer uses it: without stb (images are decoded by our own WIC
// decoder), without its built-in file functions (every file it reads goes through the
// importer's callbacks) and without reading external images (textures go through the image
// cache). Every file that includes tiny_gltf.h must do so through this header.
#ifndef TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE
#endif
#ifndef TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#endif
#ifndef TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#endif
#ifndef TINYGLTF_NO_FS
#define TINYGLTF_NO_FS
#endif
#include <tiny_gltf.h>
