package com.korvane.ddz.test;

import com.korvane.ddz.baidu.BaiduManager;
import com.korvane.ddz.host.DdzRenderer;
import com.korvane.ddz.lib.weixin.WXEntryActivityBase;
import com.korvane.ddz.libwinflow.WinflowManager;
import com.korvane.ddz.pelgo;
import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.file.Path;
import javax.imageio.ImageIO;

// The whole client in a real VM, driven the way the host drives it, against a real
// ddz-server: the automatic login at launch, a share, a payment, a closed web view and a
// logout reported by the host,
// "快速开始" touched through the touch entry points, a classic table with its deal,
// background and foreground, and a second surface.
public final class JniClientTest {
    private static final int THIRD_LOGOUT = 4221;
    private static final int LOGOUT = 4214;
    private static final int PAY_FINISHED_ANSWER = 4206;
    private static final int WEALTH_ANSWER = 4209;
    private static final int SPRING_ACTIVE = 4251;
    private static final String PAY_REPORTED_TOAST = "支付结果已提交";
    private static final int WIDTH = 1280;
    private static final int HEIGHT = 720;
    private static final String LOGON_LINE = "logged on";
    private static final String FELT_PICTURE = "game/gamebg.png";

    private static ServerProcess server;

    private interface Condition {
        boolean met() throws Exception;
    }

    private JniClientTest() {}

    public static void main(String[] args) throws Exception {
        System.loadLibrary("ddz_jni");
        Path folder = TestSupport.tempFolder("ddz_jni_client");
        server = ServerProcess.start(System.getProperty("ddz.server"), folder);
        try {
            run(folder);
        } finally {
            server.stop();
        }
        if (TestSupport.failures() > 0) System.out.println("server log:\n" + server.log());
        TestSupport.finish("JNI client");
    }

    private static void run(Path folder) throws Exception {
        NativeProbe.listen(THIRD_LOGOUT);
        NativeProbe.listen(LOGOUT);
        NativeProbe.listen(PAY_FINISHED_ANSWER);
        NativeProbe.listen(WEALTH_ANSWER);
        NativeProbe.listen(SPRING_ACTIVE);
        check(DdzRenderer.nativeSetFolders(System.getProperty("ddz.resources"),
                folder.resolve("device").toString()), "the folders are taken");
        DdzRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
        NativeProbe.useServers("127.0.0.1", server.loginPort, "127.0.0.1", server.webPort);

        // Launch: the start scene logs in by itself with the device account.
        if (!check(runUntil(() -> screen("lobby") && NativeProbe.userId() != 0, 60),
                "the automatic login at launch reaches the lobby")) return;
        final long user = NativeProbe.userId();
        checkEquals(1, server.count(LOGON_LINE), "one logon so far");
        checkEquals(user, NativeProbe.rememberedUserId(), "the device account is remembered");

        if (!newPlayerLeavesTheGuideWithTheBackKey()) return;
        shareReachesTheServer(user);
        paymentReachesTheServerOnce(user);
        webViewCloseRefreshesTheLobby();
        if (!hostLogoutReturnsToTheStartScene(user)) return;
        if (!quickStartReachesTheLobby(user)) return;
        if (!classicTableWithTheDeal()) return;
        backgroundAndForeground(user);
        secondSurface(user);
    }

    // A new player is taken from the lobby to the guide table; the back key leaves it.
    private static boolean newPlayerLeavesTheGuideWithTheBackKey() throws Exception {
        if (!check(runUntil(() -> screen("table"), 20), "a new player is taken to the guide table")) {
            return false;
        }
        runFor(1.0);
        check(DdzRenderer.nativeKeyDown(4), "the back key is taken at the guide table");
        return check(runUntil(() -> screen("lobby"), 20), "the back key leaves the guide for the lobby");
    }

    private static void shareReachesTheServer(long user) throws Exception {
        onHostThread(() -> WXEntryActivityBase.SharedSuccess("wx"));
        String line = "user " + user + " reported a finished share";
        check(runUntil(() -> server.count(line) == 1, 20), "the share acknowledgement reaches ddz-server");
    }

    // The order of a finished payment goes to ddz-server, which records it once; the
    // client says so and asks for the wealth again. "&" and "=" in the order stay inside it.
    private static void paymentReachesTheServerOnce(long user) throws Exception {
        runUntil(() -> NativeProbe.toast().isEmpty(), 10);
        NativeProbe.takeDeliveries();
        final String order = "ORD-17|a&b=c";
        onHostThread(() -> WinflowManager.SMSPayFinishOrder(order));
        String recorded = "user " + user + " reported the payment of order " + order;
        check(runUntil(() -> server.count(recorded) == 1, 20), "the payment reaches ddz-server");
        check(runUntil(() -> NativeProbe.toast().equals(PAY_REPORTED_TOAST), 20),
                "the client shows that the payment was reported (\"" + NativeProbe.toast() + "\")");
        save(NativeProbe.lastFrame(), "payment_reported.png");
        check(deliveredInOrder(PAY_FINISHED_ANSWER, WEALTH_ANSWER),
                "the answer arrives, then the wealth asked for again");

        onHostThread(() -> WinflowManager.SMSPayFinishOrder(order));
        String repeated = "user " + user + " reported order " + order + " again";
        check(runUntil(() -> server.count(repeated) == 1, 20), "the repeated report reaches ddz-server");
        check(deliveredInOrder(PAY_FINISHED_ANSWER, WEALTH_ANSWER), "the repeated report is answered");
        checkEquals(1, server.count(recorded), "the repeated report records nothing more");
    }

    // A closed web view makes the lobby ask for the wealth again and post the spring
    // activity's refresh.
    private static void webViewCloseRefreshesTheLobby() throws Exception {
        runFor(0.5);
        NativeProbe.takeDeliveries();
        onHostThread(pelgo::nativeOnWebClose);
        check(deliveredInOrder(SPRING_ACTIVE, WEALTH_ANSWER),
                "a closed web view refreshes the lobby's activity and wealth");
    }

    // Runs frames until the listened notifications `ids` have come in this order (others
    // may come between them), for at most 20 s.
    private static boolean deliveredInOrder(int... ids) throws Exception {
        StringBuilder seen = new StringBuilder();
        int[] next = {0};
        boolean done = runUntil(() -> {
            String batch = NativeProbe.takeDeliveries();
            if (batch.isEmpty()) return false;
            seen.append(batch).append(',');
            for (String delivery : batch.split(",")) {
                if (next[0] < ids.length && delivery.startsWith(ids[next[0]] + "@")) next[0]++;
            }
            return next[0] == ids.length;
        }, 20);
        if (!done) System.out.println("notifications seen: " + seen);
        return done;
    }

    private static boolean hostLogoutReturnsToTheStartScene(long user) throws Exception {
        NativeProbe.takeDeliveries();
        onHostThread(() -> BaiduManager.JavaBaiduLogoutFinished("logout"));
        if (!check(runUntil(() -> screen("start"), 20), "a host logout brings back the start scene")) {
            return false;
        }
        String delivered = only(NativeProbe.takeDeliveries(), THIRD_LOGOUT, LOGOUT);
        check(delivered.startsWith(THIRD_LOGOUT + "@") && delivered.contains("," + LOGOUT + "@"),
                "the logout is announced, then the session logs out (" + delivered + ")");
        // The Parts let the remembered login stand: "快速开始" logs in to the same account.
        checkEquals(user, NativeProbe.rememberedUserId(), "the remembered login is kept");
        runFor(3);
        checkEquals(1, server.count(LOGON_LINE), "no automatic login after a logout");
        return true;
    }

    private static boolean quickStartReachesTheLobby(long user) throws Exception {
        if (!check(tapWhenReachable("btnstart", 20), "\"快速开始\" is touched")) return false;
        if (!check(runUntil(() -> screen("lobby") && NativeProbe.userId() != 0, 30),
                "\"快速开始\" reaches the lobby")) return false;
        checkEquals(user, NativeProbe.userId(), "the same device account");
        checkEquals(2, server.count(LOGON_LINE), "one more logon");
        return true;
    }

    private static boolean classicTableWithTheDeal() throws Exception {
        // The lobby's quick start when it shows, else the classic entry and its first room.
        boolean entered = runUntil(() -> {
            if (screen("table")) return true;
            for (String name : new String[] {"btn2", "btn_room0", "item2"}) {
                float[] p = NativeProbe.touchPoint(name);
                if (p != null) {
                    System.out.println("touching \"" + name + "\" at " + p[0] + ", " + p[1]);
                    tap(p);
                    runFor(1.5);
                    return screen("table");
                }
            }
            return false;
        }, 60);
        if (!check(entered, "a classic table is entered from the lobby")) {
            save(NativeProbe.lastFrame(), "lobby_left_unentered.png");
            return false;
        }
        if (!check(runUntil(() -> NativeProbe.handCardCount() >= 17, 60), "the deal arrives in the hand")) {
            return false;
        }
        runFor(1);
        return checkTableFrame("the table is drawn", "table.png");
    }

    private static void backgroundAndForeground(long user) throws Exception {
        DdzRenderer.nativePause();
        check(NativeProbe.frameInterval() == 0.25, "0.25 s per frame in the background");
        runFor(1);
        DdzRenderer.nativeResume();
        check(Math.abs(NativeProbe.frameInterval() - 1.0 / 60.0) < 1e-12, "1/60 s per frame again");
        runFor(0.5);
        check(screen("table") && NativeProbe.userId() == user, "back at the same table after the background");
        checkTableFrame("the table is drawn after the foreground", "table_foreground.png");
    }

    private static void secondSurface(long user) throws Exception {
        final long scene = NativeProbe.sceneToken();
        final int logons = server.count(LOGON_LINE);
        String felt = NativeProbe.textureToken(FELT_PICTURE);
        check(!felt.isEmpty(), "the felt picture is cached");
        DdzRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
        DdzRenderer.nativeDrawFrame(1f / 60f);
        String reloaded = NativeProbe.textureToken(FELT_PICTURE);
        String texture = felt.split("@")[0];
        check(reloaded.startsWith(texture + "@") && !reloaded.equals(felt),
                "the felt picture is read again into the same texture (" + felt + " -> " + reloaded + ")");
        checkEquals(scene, NativeProbe.sceneToken(), "the same scene runs after a second surface");
        checkTableFrame("the table is drawn again on the second surface", "table_second_surface.png");
        runFor(3);
        checkEquals(user, NativeProbe.userId(), "the same user after a second surface");
        checkEquals(logons, server.count(LOGON_LINE), "no new logon after a second surface");
        check(screen("table"), "still at the table");
    }

    // The deliveries of `ids` only, in their order.
    private static String only(String deliveries, int... ids) {
        StringBuilder kept = new StringBuilder();
        for (String delivery : deliveries.split(",")) {
            for (int id : ids) {
                if (delivery.startsWith(id + "@")) kept.append(kept.length() > 0 ? "," : "").append(delivery);
            }
        }
        return kept.toString();
    }

    // ---- the frame ----

    private static boolean checkTableFrame(String what, String shot) throws Exception {
        int[] frame = NativeProbe.lastFrame();
        if (!check(frame != null && frame[0] == WIDTH && frame[1] == HEIGHT, what + ": a frame of the surface")) {
            return false;
        }
        save(frame, shot);
        float[] card = NativeProbe.handCardPoint();
        boolean ok = check(card != null, what + ": the hand has a first card");
        // The felt at the top middle of the table, between the opponents' seats.
        int feltPixel = pixel(frame, WIDTH / 2, HEIGHT / 5);
        ok &= check(isFelt(feltPixel), what + ": felt at the top middle (" + hex(feltPixel) + ")");
        if (card != null) {
            int cardPixel = pixel(frame, Math.round(card[0]), Math.round(card[1]));
            ok &= check(isCardFace(cardPixel), what + ": a card face in the hand (" + hex(cardPixel) + ")");
        }
        return ok;
    }

    private static int pixel(int[] frame, int x, int y) {
        return frame[2 + y * frame[0] + x];
    }

    private static boolean isFelt(int argb) {
        int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        return g > r + 30 && g > b + 10;
    }

    private static boolean isCardFace(int argb) {
        int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        return r > 200 && g > 200 && b > 200;
    }

    private static String hex(int argb) {
        return String.format("#%08x", argb);
    }

    private static void save(int[] frame, String name) throws Exception {
        String dir = System.getProperty("ddz.screenshots");
        if (dir == null) return;
        BufferedImage image = new BufferedImage(frame[0], frame[1], BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, frame[0], frame[1], frame, 2, frame[0]);
        File out = new File(dir, "jni_" + name);
        out.getParentFile().mkdirs();
        ImageIO.write(image, "png", out);
    }

    // ---- driving the library ----

    private static boolean screen(String name) {
        return NativeProbe.screen().equals(name);
    }

    private static void tap(float[] p) {
        DdzRenderer.nativeTouchesBegin(0, p[0], p[1]);
        DdzRenderer.nativeDrawFrame(1f / 60f);
        DdzRenderer.nativeTouchesEnd(0, p[0], p[1]);
        DdzRenderer.nativeDrawFrame(1f / 60f);
    }

    private static boolean tapWhenReachable(String widget, double seconds) throws Exception {
        boolean[] tapped = {false};
        runUntil(() -> {
            float[] p = NativeProbe.touchPoint(widget);
            if (p == null) return false;
            tap(p);
            tapped[0] = true;
            return true;
        }, seconds);
        return tapped[0];
    }

    // Frames at the real elapsed time (at most 0.1 s each) until `done`, for at most `seconds`.
    private static boolean runUntil(Condition done, double seconds) throws Exception {
        long start = System.nanoTime();
        long last = start;
        while (true) {
            if (done.met()) return true;
            long now = System.nanoTime();
            if ((now - start) / 1e9 > seconds) return false;
            float dt = (float) Math.min(0.1, Math.max(1.0 / 60.0, (now - last) / 1e9));
            last = now;
            DdzRenderer.nativeDrawFrame(dt);
            Thread.sleep(5);
        }
    }

    private static void runFor(double seconds) throws Exception {
        runUntil(() -> false, seconds);
    }

    private static void onHostThread(Runnable callback) throws InterruptedException {
        Thread host = new Thread(callback);
        host.start();
        host.join();
    }

    private static boolean check(boolean ok, String what) {
        return TestSupport.check(ok, what);
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        TestSupport.checkEquals(expected, actual, what);
    }
}
