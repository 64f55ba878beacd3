// The one native method of the Java part: com.varnetti.utils.UtilActivity.nativeSetResponse.
// The Java part may call it from any of its threads; the answer is posted on the main thread.
#include <jni.h>

#include "KOVAS/platform/android/KOVAS_BridgeANDROID.h"

extern "C" JNIEXPORT void JNICALL Java_com_varnetti_utils_UtilActivity_nativeSetResponse(
    JNIEnv* /*env*/, jclass /*utilActivity*/, jint kind, jint code) {
    kovas::android::KOVAS_BridgeANDROID::setResponse(kind, code);
}
