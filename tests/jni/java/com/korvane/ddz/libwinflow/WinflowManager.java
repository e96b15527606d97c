package com.korvane.ddz.libwinflow;

public final class WinflowManager {
    private WinflowManager() {}

    public static native void SMSPayFinishOrder(String order);
}
