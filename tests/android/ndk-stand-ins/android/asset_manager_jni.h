/*
 * Gets the native asset manager behind a Java AssetManager object.
 */
#pragma once
#include <jni.h>
#include <android/asset_manager.h>
extern "C" AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);
