// Stand-in of the app's main activity for the JNI wire's tests: every static method the game
// calls records its name and arguments, and answers with what the test put in `answers`.
package com.varnetti.utils;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class BaseMainActivity {
    public static final List<String> calls = new ArrayList<>();
    public static final Map<String, String> answers = new HashMap<>();

    private static String answer(String method, String fallback) {
        return answers.getOrDefault(method, fallback);
    }

    private static void record(String call) { calls.add(call); }

    // Read by the test through JNI.
    public static String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    public static void setAnswer(String method, String value) { answers.put(method, value); }

    // A fresh start for each test: no answers set, nothing stored.
    public static void clearAnswers() {
        answers.clear();
        NativeUtilsUserDefault.clear();
    }

    public static void openURL(String link) { record("openURL " + link); }
    public static void openSettings() { record("openSettings"); }
    public static void openReviewsPage() { record("openReviewsPage"); }
    public static void openFacebookUrlScheme(String app, String web) {
        record("openFacebookUrlScheme " + app + " " + web);
    }
    public static void takeScreenshot(byte[] pixels, int width, int height) {
        StringBuilder bytes = new StringBuilder();
        for (byte b : pixels) bytes.append(' ').append(b & 0xff);
        record("takeScreenshot " + width + "x" + height + bytes);
    }
    public static boolean isPhotoLibraryPermissionStatusDetermined(boolean flag) {
        record("isPhotoLibraryPermissionStatusDetermined " + flag);
        return Boolean.parseBoolean(answer("isPhotoLibraryPermissionStatusDetermined", "true"));
    }
    public static boolean hasPhotoLibraryPermission() {
        record("hasPhotoLibraryPermission");
        return Boolean.parseBoolean(answer("hasPhotoLibraryPermission", "true"));
    }
    public static int startGetConnectionStatus() {
        record("startGetConnectionStatus");
        return Integer.parseInt(answer("startGetConnectionStatus", "0"));
    }
    public static String startGetCountry() {
        record("startGetCountry");
        return answer("startGetCountry", "IT");
    }
    public static int startGetAndroidVersion() {
        record("startGetAndroidVersion");
        return Integer.parseInt(answer("startGetAndroidVersion", "30"));
    }
    public static String startGetAppVersion() {
        record("startGetAppVersion");
        if (answers.containsKey("throw")) throw new IllegalStateException("no version");
        return answers.containsKey("nullVersion") ? null : answer("startGetAppVersion", "3.1.4");
    }
    public static String startGetBundleID() {
        record("startGetBundleID");
        return answer("startGetBundleID", "com.velmora.quintaro");
    }
    public static void getAttributionData() { record("getAttributionData"); }
    public static void startSendPendingAttributionData() {
        record("startSendPendingAttributionData");
    }
    public static void startInitTrackingAmplitude(String key) {
        record("startInitTrackingAmplitude " + key);
    }
    public static boolean getIsAmplitudeInitialized() {
        record("getIsAmplitudeInitialized");
        return Boolean.parseBoolean(answer("getIsAmplitudeInitialized", "false"));
    }
    public static void startTrackScreenFirebase(String name) {
        record("startTrackScreenFirebase " + name);
    }
    public static void startTrackEventAmplitude(String c, String a, String l, String e, int v) {
        record("startTrackEventAmplitude " + c + "|" + a + "|" + l + "|" + e + "|" + v);
    }
    public static void startTrackEventFirebase(String c, String a, String l, String e, int v) {
        record("startTrackEventFirebase " + c + "|" + a + "|" + l + "|" + e + "|" + v);
    }
}
