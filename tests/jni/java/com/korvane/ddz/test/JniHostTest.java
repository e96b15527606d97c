package com.korvane.ddz.test;

import com.korvane.ddz.baidu.BaiduManager;
import com.korvane.ddz.host.DdzRenderer;
import com.korvane.ddz.pelgo;
import com.korvane.ddz.uc.UcManager;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

// Loads libddz_jni.so into a real VM and drives it the way the host does.
public final class JniHostTest {
    private static final int THIRD_LOGIN_FINISHED = 4211;
    private static final int WEBVIEW_CLOSED = 4236;
    private static final int APP_BACKGROUND = 4154;
    private static final int APP_FOREGROUND = 4155;
    private static final float FRAME = 1f / 60f;

    private JniHostTest() {}

    private static void check(boolean ok, String what) {
        TestSupport.check(ok, what);
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        TestSupport.checkEquals(expected, actual, what);
    }

    private static String bridge(String name, int n, String... args) {
        return NativeProbe.bridge(name, n, args);
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("ddz_jni");
        NativeProbe.watchEngineEvents();
        for (int id : new int[] {THIRD_LOGIN_FINISHED, WEBVIEW_CLOSED, APP_BACKGROUND, APP_FOREGROUND}) {
            NativeProbe.listen(id);
        }
        final long main = NativeProbe.threadToken();

        check(NativeProbe.delegateToken() == 0, "no delegate before the first surface");
        String writable = TestSupport.tempFolder("ddz_jni_host").toString();
        check(DdzRenderer.nativeSetFolders(System.getProperty("ddz.resources"), writable),
                "the resource and writable folders are taken");
        DdzRenderer.nativeSurfaceCreated(1280, 720);
        DdzRenderer.nativeDrawFrame(FRAME);
        final long delegate = NativeProbe.delegateToken();
        final long scene = NativeProbe.sceneToken();
        check(delegate != 0, "the first surface creates the delegate");
        check(scene != 0, "the first scene runs after a frame");

        bridgeValues();
        hostCalls();
        conversions();
        callbacksFromAnotherThread(main);
        backgroundAndForeground(main);

        DdzRenderer.nativeSurfaceCreated(1280, 720);
        DdzRenderer.nativeDrawFrame(FRAME);
        check(NativeProbe.delegateToken() == delegate, "a second surface keeps the delegate");
        check(NativeProbe.sceneToken() == scene, "a second surface does not restart the scene");
        checkEquals("event_come_to_foreground", NativeProbe.engineEvents(),
                "a second surface announces the reloaded graphics once");

        TestSupport.finish("JNI");
    }

    private static void bridgeValues() {
        String[][] cases = {
            {"getGetDeviceID", ""},              // host answers "-"
            {"getWlanMacAddr", "AA:BB:CC:DD:EE:FF"},
            {"getAndroidID", ""},                // declared with another signature
            {"getVersionName", "2.3.1"},
            {"getPackageName", "com.korvane.ddz"},
            {"getRecommenderID", ""},            // missing
            {"getChannelId", "17"},
            {"getWifiRssi", ""},                 // host answers "-"
            {"getCurrentNetworkType", "WIFI"},
            {"getProvider", "中国移动 \uD83C\uDCCF"},
            {"GetUserEquipmentType", "3"},
            {"getAndroidAPILevel", "0"},         // missing
        };
        for (String[] c : cases) {
            checkEquals(c[1], bridge(c[0], 0), "bridge " + c[0]);
        }
    }

    private static void hostCalls() {
        pelgo.takeCalls();
        bridge("openURL", 7, "http://例子.cn/?q=斗地主");
        bridge("downloadAPK", 0, "http://dl.example/ddz.apk");
        bridge("makePhoneCall", 0, "10086");                     // missing: nothing happens
        bridge("sharedToQQ", 0, "标题", "内容", "http://l/1", "http://i/1");  // host throws
        bridge("sharedToWX", 2, "分享内容", "http://l/9");
        List<String> expected = Arrays.asList(
                "openURL:http://例子.cn/?q=斗地主|7",
                "downloadAPK:http://dl.example/ddz.apk",
                "SharedToWX:2|分享内容|http://l/9|");
        checkEquals(expected, pelgo.takeCalls(), "void host calls with their arguments");
        checkEquals("2.3.1", bridge("getVersionName", 0), "the bridge works on after a host exception");
    }

    private static void conversions() {
        String text = "斗地主：叫地主，抢地主！";
        Charset gb = Charset.forName("GB2312");
        byte[] utf8 = text.getBytes(StandardCharsets.UTF_8);
        byte[] gbBytes = text.getBytes(gb);
        check(Arrays.equals(gbBytes, NativeProbe.convert(utf8, "UTF-8", "GB2312")),
                "UTF-8 to GB2312 through Java strings");
        check(Arrays.equals(utf8, NativeProbe.convert(gbBytes, "GB2312", "UTF-8")),
                "GB2312 to UTF-8 through Java strings");
        check(Arrays.equals(utf8, NativeProbe.convert(gbBytes, "GBK", "UTF-8")),
                "GBK to UTF-8 through Java strings");
        check(NativeProbe.convert(new byte[0], "UTF-8", "GB2312").length == 0,
                "an empty text converts to an empty text");
        check(NativeProbe.convert(utf8, "NO-SUCH-CHARSET", "UTF-8") == null,
                "an unknown charset is refused");
    }

    private static void callbacksFromAnotherThread(long main) throws InterruptedException {
        NativeProbe.takeDeliveries();
        pelgo.takeCalls();
        pelgo.takeCallThreads();
        long[] hostThread = new long[1];
        Thread host = new Thread(() -> {
            hostThread[0] = NativeProbe.threadToken();
            pelgo.JavaDatingLoginFinish("账号|密码");
            BaiduManager.JavaBaiduLoginFinished("uid|token|nick");
            UcManager.JavaUCLoginNum("编号42");
            pelgo.nativeOnWebClose();
            BaiduManager.JavaBaiduLogoutFinished("logout");
        });
        host.start();
        host.join();
        check(hostThread[0] != main, "the callbacks come from another thread");
        checkEquals("", NativeProbe.takeDeliveries(), "nothing is delivered before a frame");
        checkEquals(List.of(), pelgo.takeCalls(), "setnumcont waits for a frame");

        DdzRenderer.nativeDrawFrame(FRAME);
        String m = "@" + main;
        checkEquals(THIRD_LOGIN_FINISHED + m + "," + THIRD_LOGIN_FINISHED + m + "," + WEBVIEW_CLOSED + m,
                NativeProbe.takeDeliveries(), "notifications at the next frame, in order, on the frame thread");
        checkEquals(List.of("setnumcont:编号42"), pelgo.takeCalls(), "the UC number goes back to setnumcont");
        checkEquals(List.of(Thread.currentThread()), pelgo.takeCallThreads(),
                "setnumcont is called on the frame thread");
    }

    private static void backgroundAndForeground(long main) {
        NativeProbe.takeDeliveries();
        DdzRenderer.nativePause();
        checkEquals(APP_BACKGROUND + "@" + main, NativeProbe.takeDeliveries(), "pause announces the background");
        check(NativeProbe.frameInterval() == 0.25, "0.25 s per frame in the background");
        DdzRenderer.nativeResume();
        checkEquals(APP_FOREGROUND + "@" + main, NativeProbe.takeDeliveries(), "resume announces the foreground");
        check(Math.abs(NativeProbe.frameInterval() - 1.0 / 60.0) < 1e-12, "1/60 s per frame in the foreground");
    }
}
