// The game's protected settings (the campaign identifier and the like): values kept in the
// app's encrypted shared preferences, read and written by the native side's static calls.
package com.varnetti.utils;

import android.content.Context;
import android.content.SharedPreferences;

import androidx.security.crypto.EncryptedSharedPreferences;
import androidx.security.crypto.MasterKeys;

public final class NativeUtilsUserDefault {
    private static final String FILE = "protected_settings";
    private static SharedPreferences preferences;

    private NativeUtilsUserDefault() {}

    static synchronized void open(Context context) {
        if (preferences != null || context == null) return;
        try {
            preferences = EncryptedSharedPreferences.create(FILE,
                    MasterKeys.getOrCreate(MasterKeys.AES256_GCM_SPEC), context,
                    EncryptedSharedPreferences.PrefKeyEncryptionScheme.AES256_SIV,
                    EncryptedSharedPreferences.PrefValueEncryptionScheme.AES256_GCM);
        } catch (Exception e) {
            // No key store: nothing is kept, and every read gives its default.
            preferences = null;
        }
    }

    private static synchronized SharedPreferences store() { return preferences; }

    private interface Read<T> {
        T from(SharedPreferences p);
    }

    // A value of another kind under the key reads as the default, as a missing one does.
    private static <T> T read(Read<T> read, T fallback) {
        SharedPreferences p = store();
        try {
            return p == null ? fallback : read.from(p);
        } catch (ClassCastException e) {
            return fallback;
        }
    }

    private static void write(java.util.function.Consumer<SharedPreferences.Editor> change) {
        SharedPreferences p = store();
        if (p == null) return;
        SharedPreferences.Editor editor = p.edit();
        change.accept(editor);
        editor.apply();
    }

    public static void setEncryptedStringForKey(String key, String value) {
        write(e -> e.putString(key, value));
    }
    public static String getEncryptedStringForKey(String key, String fallback) {
        return read(p -> p.getString(key, fallback), fallback);
    }
    public static void setEncryptedIntegerForKey(String key, int value) {
        write(e -> e.putInt(key, value));
    }
    public static int getEncryptedIntegerForKey(String key, int fallback) {
        return read(p -> p.getInt(key, fallback), fallback);
    }
    public static void setEncryptedBoolForKey(String key, boolean value) {
        write(e -> e.putBoolean(key, value));
    }
    public static boolean getEncryptedBoolForKey(String key, boolean fallback) {
        return read(p -> p.getBoolean(key, fallback), fallback);
    }
    public static void removeEncryptedKey(String key) { write(e -> e.remove(key)); }
}
