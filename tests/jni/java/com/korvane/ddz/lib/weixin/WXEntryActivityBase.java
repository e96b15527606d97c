package com.korvane.ddz.lib.weixin;

public final class WXEntryActivityBase {
    private WXEntryActivityBase() {}

    public static native void SharedSuccess(String text);
}
