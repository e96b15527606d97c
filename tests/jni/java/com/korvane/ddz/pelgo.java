package com.korvane.ddz;

import java.util.ArrayList;
import java.util.List;

// The host class as the library expects it, with some methods left out or declared with
// another signature on purpose, so the library's defaults show.
public final class pelgo {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> callThreads = new ArrayList<>();

    private pelgo() {}

    private static synchronized void record(String method, String... args) {
        calls.add(method + ":" + String.join("|", args));
        callThreads.add(Thread.currentThread());
    }

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    public static synchronized List<Thread> takeCallThreads() {
        List<Thread> out = new ArrayList<>(callThreads);
        callThreads.clear();
        return out;
    }

    public static String getIMEI() { return "-"; }
    public static String getWlanMac() { return "AA:BB:CC:DD:EE:FF"; }
    // Another signature than "()Ljava/lang/String;": the library must not find it.
    public static String getAndroidID(int which) { return "wrong-signature-" + which; }
    public static String getVersionName() { return "2.3.1"; }
    public static String GetPackageName() { return "com.korvane.ddz"; }
    // GetRecommenderID is missing.
    public static String GetChannelId() { return "17"; }
    public static String getWifiRssi() { return "-"; }
    public static String getCurrentNetworkType() { return "WIFI"; }
    // A character outside the basic plane too (U+1F0CF).
    public static String getProvider() { return "中国移动 \uD83C\uDCCF"; }
    public static int GetEquipmentType() { return 3; }
    // getAPILevel is missing.

    public static void openURL(String address, String n) { record("openURL", address, n); }
    public static void downloadAPK(String address) { record("downloadAPK", address); }
    // makePhoneCall is missing.
    public static void setnumcont(String text) { record("setnumcont", text); }
    public static void SharedToWX(int target, String content, String link, String extra) {
        record("SharedToWX", Integer.toString(target), content, link, extra);
    }
    // Throws: the library must clear the exception and go on.
    public static void SharedToQQ(String title, String content, String link, String icon) {
        throw new IllegalStateException("QQ share refused");
    }

    public static native void JavaDatingLoginFinish(String text);
    public static native void nativeOnWebClose();
}
