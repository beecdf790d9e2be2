package com.mooncrab.SniffleClinic.engine;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.URL;

/** The engine's HTTP transport on Android. The module's HTTP worker thread calls request() and
 *  waits for it; the answers go back to the game thread on the native side. */
public final class GameHttp {
    private GameHttp() {}

    /**
     * One transfer. Returns the answer's body (null when none came) and fills status[0] with the
     * HTTP status (0 without an answer), status[1] with 1 when the body passed maxBodyBytes (the
     * transfer is then stopped), and error[0] with what went wrong, or null.
     */
    public static byte[] request(String url, boolean post, String[] headers, byte[] body, int connectMs,
                                 int totalMs, int maxBodyBytes, int[] status, String[] error) {
        HttpURLConnection connection = null;
        try {
            final URL target = new URL(url);
            final String scheme = target.getProtocol();
            if (!"http".equals(scheme) && !"https".equals(scheme)) {
                error[0] = "only http and https are sent";
                return null;
            }
            connection = (HttpURLConnection) target.openConnection();
            connection.setConnectTimeout(connectMs);
            connection.setReadTimeout(totalMs);
            connection.setInstanceFollowRedirects(true);
            for (String header : headers) {
                final int colon = header.indexOf(':');
                if (colon > 0) {
                    connection.setRequestProperty(header.substring(0, colon).trim(), header.substring(colon + 1).trim());
                }
            }
            if (post) {
                connection.setRequestMethod("POST");
                connection.setDoOutput(true);
                connection.setFixedLengthStreamingMode(body.length);
                try (OutputStream out = connection.getOutputStream()) {
                    out.write(body);
                }
            }
            status[0] = connection.getResponseCode();
            final InputStream in = status[0] >= 400 ? connection.getErrorStream() : connection.getInputStream();
            if (in == null) {
                return new byte[0];
            }
            try (InputStream stream = in) {
                final ByteArrayOutputStream answer = new ByteArrayOutputStream();
                final byte[] chunk = new byte[8192];
                for (int n; (n = stream.read(chunk)) > 0;) {
                    if (answer.size() + n > maxBodyBytes) {
                        status[1] = 1;
                        return null;
                    }
                    answer.write(chunk, 0, n);
                }
                return answer.toByteArray();
            }
        } catch (IOException | RuntimeException e) {
            error[0] = e.getClass().getSimpleName() + (e.getMessage() != null ? ": " + e.getMessage() : "");
            return null;
        } finally {
            if (connection != null) {
                connection.disconnect();
            }
        }
    }
}
