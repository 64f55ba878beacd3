// The Java part of the platform bridge: every request of the game is one static call here,
// made by the native side on SDL's thread; whatever needs the activity's own thread goes there.
// Answers that come later (the storage permission) go back through
// UtilActivity.nativeSetResponse(6, 600 + answer).
package com.varnetti.utils;

import android.Manifest;
import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.ContentValues;
import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.graphics.Bitmap;
import android.net.ConnectivityManager;
import android.net.NetworkInfo;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.provider.MediaStore;
import android.provider.Settings;

import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.util.Locale;

public final class BaseMainActivity {
    private static final int PERMISSION_ANSWER = 6;
    private static final int PERMISSION_GRANTED_ANSWER = 600;
    private static final int PERMISSION_REFUSED_ANSWER = 601;
    private static final int STORAGE_REQUEST = 7100;
    private static Activity activity;
    private static boolean permissionAsked;

    private BaseMainActivity() {}

    public static synchronized void attach(Activity current) {
        activity = current;
        if (current != null) NativeUtilsUserDefault.open(current.getApplicationContext());
    }

    private static synchronized Activity current() { return activity; }

    private static void open(Intent intent) {
        Activity a = current();
        if (a == null) return;
        intent.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
        a.runOnUiThread(() -> {
            try {
                a.startActivity(intent);
            } catch (ActivityNotFoundException e) {
                // Nothing on the device opens it: the tap does nothing.
            }
        });
    }

    public static void openURL(String link) {
        open(new Intent(Intent.ACTION_VIEW, Uri.parse(link)));
    }

    public static void openSettings() {
        Activity a = current();
        if (a == null) return;
        open(new Intent(Settings.ACTION_APPLICATION_DETAILS_SETTINGS,
                Uri.fromParts("package", a.getPackageName(), null)));
    }

    public static void openReviewsPage() {
        Activity a = current();
        if (a == null) return;
        open(new Intent(Intent.ACTION_VIEW,
                Uri.parse("market://details?id=" + a.getPackageName())));
    }

    public static void openFacebookUrlScheme(String appLink, String webLink) {
        Activity a = current();
        if (a == null) return;
        Intent app = new Intent(Intent.ACTION_VIEW, Uri.parse(appLink));
        open(app.resolveActivity(a.getPackageManager()) != null
                ? app : new Intent(Intent.ACTION_VIEW, Uri.parse(webLink)));
    }

    // The drawing as straight RGBA rows, top first: a PNG in the gallery's Quintaro album.
    public static void takeScreenshot(byte[] pixels, int width, int height) {
        Activity a = current();
        if (a == null || pixels == null || pixels.length != width * height * 4) return;
        Bitmap bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
        bitmap.copyPixelsFromBuffer(ByteBuffer.wrap(pixels));
        ContentValues values = new ContentValues();
        values.put(MediaStore.Images.Media.DISPLAY_NAME,
                "drawing-" + System.currentTimeMillis() + ".png");
        values.put(MediaStore.Images.Media.MIME_TYPE, "image/png");
        if (Build.VERSION.SDK_INT >= 29)
            values.put(MediaStore.Images.Media.RELATIVE_PATH,
                    Environment.DIRECTORY_PICTURES + "/Quintaro");
        Uri uri = a.getContentResolver().insert(
                MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (uri == null) return;
        try (OutputStream out = a.getContentResolver().openOutputStream(uri)) {
            if (out != null) bitmap.compress(Bitmap.CompressFormat.PNG, 100, out);
        } catch (Exception e) {
            a.getContentResolver().delete(uri, null, null);
        }
    }

    private static boolean storageNeedsPermission() { return Build.VERSION.SDK_INT < 29; }

    // True once the user has answered (or no question is needed); `ask` asks now, and the
    // answer comes back as 600 (allowed) or 601 (refused).
    public static boolean isPhotoLibraryPermissionStatusDetermined(boolean ask) {
        Activity a = current();
        if (a == null || !storageNeedsPermission() || hasPhotoLibraryPermission()) return true;
        if (permissionAsked) return true;
        if (ask) {
            permissionAsked = true;
            a.runOnUiThread(() -> a.requestPermissions(
                    new String[] {Manifest.permission.WRITE_EXTERNAL_STORAGE}, STORAGE_REQUEST));
        }
        return false;
    }

    public static boolean hasPhotoLibraryPermission() {
        Activity a = current();
        if (a == null) return false;
        return !storageNeedsPermission()
                || a.checkSelfPermission(Manifest.permission.WRITE_EXTERNAL_STORAGE)
                == PackageManager.PERMISSION_GRANTED;
    }

    public static void onPermissionResult(Activity a, int requestCode, int[] results) {
        if (requestCode != STORAGE_REQUEST) return;
        boolean granted = results.length > 0 && results[0] == PackageManager.PERMISSION_GRANTED;
        UtilActivity.nativeSetResponse(PERMISSION_ANSWER,
                granted ? PERMISSION_GRANTED_ANSWER : PERMISSION_REFUSED_ANSWER);
    }

    // 0 offline, 1 on Wi-Fi, 2 on mobile data.
    public static int startGetConnectionStatus() {
        Activity a = current();
        if (a == null) return 0;
        ConnectivityManager manager =
                (ConnectivityManager) a.getSystemService(Context.CONNECTIVITY_SERVICE);
        NetworkInfo info = manager == null ? null : manager.getActiveNetworkInfo();
        if (info == null || !info.isConnected()) return 0;
        return info.getType() == ConnectivityManager.TYPE_WIFI ? 1 : 2;
    }

    public static String startGetCountry() { return Locale.getDefault().getCountry(); }

    public static int startGetAndroidVersion() { return Build.VERSION.SDK_INT; }

    public static String startGetAppVersion() {
        Activity a = current();
        if (a == null) return null;
        try {
            PackageInfo info = a.getPackageManager().getPackageInfo(a.getPackageName(), 0);
            return info.versionName;
        } catch (PackageManager.NameNotFoundException e) {
            return null;
        }
    }

    public static String startGetBundleID() {
        Activity a = current();
        return a == null ? null : a.getPackageName();
    }

    // The game's build has no analytics or attribution service: these calls answer that
    // nothing is there.
    public static void getAttributionData() {}
    public static void startSendPendingAttributionData() {}
    public static void startInitTrackingAmplitude(String key) {}
    public static boolean getIsAmplitudeInitialized() { return false; }
    public static void startTrackScreenFirebase(String name) {}
    public static void startTrackEventAmplitude(String c, String a, String l, String e, int v) {}
    public static void startTrackEventFirebase(String c, String a, String l, String e, int v) {}
}
