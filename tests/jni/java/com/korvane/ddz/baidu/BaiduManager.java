package com.korvane.ddz.baidu;

public final class BaiduManager {
    private BaiduManager() {}

    public static native void JavaBaiduLoginFinished(String text);
    public static native void JavaBaiduLogoutFinished(String text);
}
