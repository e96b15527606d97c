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
}
