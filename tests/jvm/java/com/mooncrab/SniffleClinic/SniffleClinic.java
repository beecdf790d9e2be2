package com.mooncrab.SniffleClinic;

import java.util.ArrayList;
import java.util.List;

/** Stands in for the application's main activity: every method the game calls notes its call. */
public class SniffleClinic {
    public static final List<String> calls = java.util.Collections.synchronizedList(new ArrayList<>());
    /** When set, the next getInstance() throws, as a failing Java method would. */
    public static volatile boolean failNext = false;
    private static final SniffleClinic instance = new SniffleClinic();

    public static SniffleClinic showMore() { calls.add("showMore"); return instance; }
    public static SniffleClinic hideMore() { calls.add("hideMore"); return instance; }
    public static SniffleClinic mainScreenTrue() { calls.add("mainScreenTrue"); return instance; }
    public static SniffleClinic mainScreenFalse() { calls.add("mainScreenFalse"); return instance; }
    public static SniffleClinic getInstance() {
        if (failNext) {
            failNext = false;
            throw new IllegalStateException("the stand-in fails on purpose");
        }
        calls.add("getInstance:" + Thread.currentThread().getName());
        return instance;
    }
    public static SniffleClinic getAd() { calls.add("getAd"); return instance; }
    public void adup() { calls.add("adup"); }
}
