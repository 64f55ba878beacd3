// Stand-in of the class that declares the game's native answer method; `answer` is how the
// test makes the Java side call it.
package com.varnetti.utils;

public final class UtilActivity {
    public static native void nativeSetResponse(int kind, int code);

    public static void answer(int kind, int code) { nativeSetResponse(kind, code); }
}
