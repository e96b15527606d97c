package com.korvane.ddz.uc;

public final class UcManager {
    private UcManager() {}

    public static native void JavaUCLoginFinished(String text);
    public static native void JavaUCLoginNum(String text);
}
