package com.korvane.ddz.host;

// The renderer of the host: surface creation, one call per frame, pause and resume.
public final class DdzRenderer {
    private DdzRenderer() {}

    public static native void nativeSurfaceCreated(int width, int height);
    public static native void nativeDrawFrame(float seconds);
    public static native void nativePause();
    public static native void nativeResume();
}
