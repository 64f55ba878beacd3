// Stand-in of the app's protected settings store: a plain map, and a log of the calls.
package com.varnetti.utils;

import java.util.HashMap;
import java.util.Map;

public final class NativeUtilsUserDefault {
    private static final Map<String, Object> values = new HashMap<>();

    private static void record(String call) { BaseMainActivity.calls.add(call); }

    static void clear() { values.clear(); }

    public static void setEncryptedStringForKey(String key, String value) {
        record("setString " + key + "=" + value);
        values.put(key, value);
    }
    public static String getEncryptedStringForKey(String key, String fallback) {
        record("getString " + key + " default " + fallback);
        Object v = values.get(key);
        return v instanceof String ? (String) v : fallback;
    }
    public static void setEncryptedIntegerForKey(String key, int value) {
        record("setInt " + key + "=" + value);
        values.put(key, value);
    }
    public static int getEncryptedIntegerForKey(String key, int fallback) {
        record("getInt " + key + " default " + fallback);
        Object v = values.get(key);
        return v instanceof Integer ? (Integer) v : fallback;
    }
    public static void setEncryptedBoolForKey(String key, boolean value) {
        record("setBool " + key + "=" + value);
        values.put(key, value);
    }
    public static boolean getEncryptedBoolForKey(String key, boolean fallback) {
        record("getBool " + key + " default " + fallback);
        Object v = values.get(key);
        return v instanceof Boolean ? (Boolean) v : fallback;
    }
    public static void removeEncryptedKey(String key) {
        record("remove " + key);
        values.remove(key);
    }
}
