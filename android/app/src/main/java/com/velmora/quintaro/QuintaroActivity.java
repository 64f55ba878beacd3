// The game's activity: SDL's activity, which loads the native libraries, runs SDL_main on a
// thread of its own and sends the app's lifecycle to it as SDL events; this class only names
// the libraries and hands itself to the Java part of the platform bridge.
package com.velmora.quintaro;

import android.os.Bundle;

import com.varnetti.utils.BaseMainActivity;

import org.libsdl.app.SDLActivity;

public class QuintaroActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        BaseMainActivity.attach(this);
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        BaseMainActivity.attach(null);
        super.onDestroy();
    }

    @Override
    public void onRequestPermissionsResult(int requestCode, String[] permissions, int[] results) {
        super.onRequestPermissionsResult(requestCode, permissions, results);
        BaseMainActivity.onPermissionResult(this, requestCode, results);
    }
}
