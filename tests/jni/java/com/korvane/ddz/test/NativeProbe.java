package com.korvane.ddz.test;

// Test-only natives of libddz_jni.so that let the test look inside the library.
final class NativeProbe {
    private NativeProbe() {}

    static native long threadToken();
    static native void listen(int notifyId);
    // "id@thread" for every notification since the last call, comma-separated.
    static native String takeDeliveries();
    static native void watchEngineEvents();
    static native String engineEvents();
    static native long delegateToken();
    static native long sceneToken();
    static native double frameInterval();
    static native String bridge(String name, int n, String[] args);
    static native byte[] convert(byte[] bytes, String from, String to);

    static native void useServers(String loginHost, int loginPort, String webHost, int webPort);
    // "start", "lobby", "table", "other" or "none".
    static native String screen();
    // Surface pixels {x, y} of a control a touch would reach now, or null.
    static native float[] touchPoint(String widgetName);
    // The text of the toast shown now, "" when none.
    static native String toast();
    static native int handCardCount();
    static native float[] handCardPoint();
    static native long userId();
    static native long rememberedUserId();
    // {width, height, ARGB pixels row by row from the top...}.
    static native int[] lastFrame();
    // "texture@pixels" of a cached picture, "" when it is not cached.
    static native String textureToken(String file);
}
