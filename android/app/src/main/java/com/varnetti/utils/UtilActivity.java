// Declares the game's one native method: the Java part's answers (kind, code) go back to the
// native library through it, from any thread.
package com.varnetti.utils;

public final class UtilActivity {
    private UtilActivity() {}

    public static native void nativeSetResponse(int kind, int code);
}
