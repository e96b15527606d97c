package com.korvane.ddz.test;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

// A real ddz-server on free loopback ports; its log goes to a file the test reads.
final class ServerProcess {
    private static final Pattern PORTS = Pattern.compile("ddz-server login_port=(\\d+) web_port=(\\d+)");

    final int loginPort;
    final int webPort;
    private final Process process;
    private final Path log;

    private ServerProcess(Process process, Path log, int loginPort, int webPort) {
        this.process = process;
        this.log = log;
        this.loginPort = loginPort;
        this.webPort = webPort;
    }

    static ServerProcess start(String binary, Path folder) throws IOException {
        Path log = folder.resolve("server.log");
        ProcessBuilder builder = new ProcessBuilder(binary, "--login-port", "0", "--web-port", "0",
                "--db", folder.resolve("server.db").toString(), "--robots", "2",
                "--robot-delay-ms", "50", "--turn-timeout-s", "30", "--seed", "17");
        builder.redirectError(log.toFile());
        Process process = builder.start();
        BufferedReader out = new BufferedReader(
                new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
        String line = out.readLine();  // the first line names the ports
        Matcher ports = PORTS.matcher(line == null ? "" : line);
        if (!ports.find()) {
            process.destroyForcibly();
            throw new IOException("no port line from ddz-server: " + line);
        }
        // Later output is read and dropped, so the server never blocks on a full pipe.
        Thread drain = new Thread(() -> {
            try {
                while (out.readLine() != null) {
                    // dropped
                }
            } catch (IOException ignored) {
                // the server went away
            }
        });
        drain.setDaemon(true);
        drain.start();
        return new ServerProcess(process, log, Integer.parseInt(ports.group(1)),
                Integer.parseInt(ports.group(2)));
    }

    String log() {
        try {
            return new String(Files.readAllBytes(log), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }

    // How many log lines contain `text`.
    int count(String text) {
        int n = 0;
        for (String line : log().split("\n")) {
            if (line.contains(text)) n++;
        }
        return n;
    }

    void stop() throws InterruptedException {
        process.destroy();
        if (!process.waitFor(10, TimeUnit.SECONDS)) process.destroyForcibly();
    }
}
