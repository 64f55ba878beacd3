// A class without any of the methods the game calls, for the missing-method fallbacks.
package com.varnetti.utils;

public final class EmptyActivity {}
