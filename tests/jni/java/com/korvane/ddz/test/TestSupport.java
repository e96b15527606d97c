package com.korvane.ddz.test;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;

// What the JNI tests share: checks that count failures, and a temporary folder.
final class TestSupport {
    private static int failures = 0;

    private TestSupport() {}

    static boolean check(boolean ok, String what) {
        if (ok) {
            System.out.println("ok: " + what);
        } else {
            failures++;
            System.out.println("FAILED: " + what);
        }
        return ok;
    }

    static void checkEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + " (expected <" + expected + ">, got <" + actual + ">)");
    }

    static int failures() {
        return failures;
    }

    static void finish(String name) {
        System.out.println(failures == 0 ? "all " + name + " checks passed"
                                         : failures + " " + name + " check(s) FAILED");
        System.exit(failures == 0 ? 0 : 1);
    }

    static Path tempFolder(String prefix) throws IOException {
        Path folder = Files.createTempDirectory(prefix);
        Runtime.getRuntime().addShutdownHook(new Thread(() -> deleteTree(folder)));
        return folder;
    }

    private static void deleteTree(Path folder) {
        try (Stream<Path> paths = Files.walk(folder)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        } catch (IOException ignored) {
            // a folder left behind in the temporary directory is harmless
        }
    }
}
