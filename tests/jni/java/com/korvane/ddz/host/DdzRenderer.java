package com.korvane.ddz.host;

// The renderer of the host: the folders, surface creation, one call per frame, pause and
// resume, and the touches (surface pixels, pointer ids) and keys of the engine's glue.
public final class DdzRenderer {
    public static final int KEYCODE_BACK = 4;

    private DdzRenderer() {}

    public static native boolean nativeSetFolders(String resources, String writable);
    public static native void nativeSurfaceCreated(int width, int height);
    public static native void nativeDrawFrame(float seconds);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKeyDown(int keyCode);
}
