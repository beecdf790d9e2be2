// Web Audio for WebAudioEngine.cpp: one AudioContext, a gain for the music and one for the
// effects, each sound decoded once by the browser (decodeAudioData), voices by id.
mergeInto(LibraryManager.library, {
  $SniffleAudio: {
    context: null,
    gains: null,        // [effects, music]
    buffers: {},        // path -> AudioBuffer, or a Promise while it decodes, or null when it failed
    voices: {},         // id -> {path, loop, music, source, startedAt, offset, paused}
    start: function (id) {
      var v = SniffleAudio.voices[id];
      var buffer = v && SniffleAudio.buffers[v.path];
      if (!v || v.paused || !(buffer instanceof AudioBuffer)) return;
      var source = SniffleAudio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = v.loop;
      source.connect(SniffleAudio.gains[v.music]);
      source.onended = function () {
        if (SniffleAudio.voices[id] === v && v.source === source && !v.loop) delete SniffleAudio.voices[id];
      };
      v.source = source;
      v.startedAt = SniffleAudio.context.currentTime - v.offset;
      source.start(0, v.offset % buffer.duration);
    },
    halt: function (v) {
      if (v.source) {
        v.source.onended = null;
        try { v.source.stop(); } catch (e) {}
        v.source = null;
      }
    },
  },

  sniffle_audio_init__deps: ['$SniffleAudio'],
  sniffle_audio_init: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    SniffleAudio.context = new Context();
    SniffleAudio.gains = [SniffleAudio.context.createGain(), SniffleAudio.context.createGain()];
    SniffleAudio.gains.forEach(function (g) { g.connect(SniffleAudio.context.destination); });
    // Browsers start the context suspended until the page is touched.
    var resume = function () {
      if (SniffleAudio.context.state !== 'running') SniffleAudio.context.resume();
    };
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (kind) {
      window.addEventListener(kind, resume, true);
    });
  },

  sniffle_audio_running__deps: ['$SniffleAudio'],
  sniffle_audio_running: function () {
    return SniffleAudio.context && SniffleAudio.context.state === 'running' ? 1 : 0;
  },

  sniffle_audio_load__deps: ['$SniffleAudio'],
  sniffle_audio_load: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    if (!SniffleAudio.context || path in SniffleAudio.buffers) return;
    var bytes = FS.readFile(path);
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    SniffleAudio.buffers[path] = SniffleAudio.context.decodeAudioData(copy).then(function (buffer) {
      SniffleAudio.buffers[path] = buffer;
      for (var id in SniffleAudio.voices) {
        var v = SniffleAudio.voices[id];
        if (v.path === path && !v.source) SniffleAudio.start(id);
      }
    }, function (error) {
      SniffleAudio.buffers[path] = null;
      console.error('audio: cannot decode "' + path.split('/').pop() + '": ' + error);
    });
  },

  sniffle_audio_play__deps: ['$SniffleAudio'],
  sniffle_audio_play: function (id, pathPtr, loop, music) {
    if (!SniffleAudio.context) return;
    var old = SniffleAudio.voices[id];
    if (old) SniffleAudio.halt(old);
    SniffleAudio.voices[id] = {path: UTF8ToString(pathPtr), loop: !!loop, music: music ? 1 : 0,
                               source: null, startedAt: 0, offset: 0, paused: false};
    SniffleAudio.start(id);  // now, or when its sound is decoded
  },

  sniffle_audio_stop__deps: ['$SniffleAudio'],
  sniffle_audio_stop: function (id) {
    var v = SniffleAudio.voices[id];
    if (v) {
      SniffleAudio.halt(v);
      delete SniffleAudio.voices[id];
    }
  },

  sniffle_audio_stop_group__deps: ['$SniffleAudio'],
  sniffle_audio_stop_group: function (music) {
    for (var id in SniffleAudio.voices) {
      var v = SniffleAudio.voices[id];
      if (v.music === (music ? 1 : 0)) {
        SniffleAudio.halt(v);
        delete SniffleAudio.voices[id];
      }
    }
  },

  sniffle_audio_pause_group__deps: ['$SniffleAudio'],
  sniffle_audio_pause_group: function (music, paused) {
    for (var id in SniffleAudio.voices) {
      var v = SniffleAudio.voices[id];
      if (v.music !== (music ? 1 : 0) || v.paused === !!paused) continue;
      if (paused) {
        if (v.source) v.offset = SniffleAudio.context.currentTime - v.startedAt;
        SniffleAudio.halt(v);
        v.paused = true;
      } else {
        v.paused = false;
        SniffleAudio.start(id);
      }
    }
  },

  sniffle_audio_volume__deps: ['$SniffleAudio'],
  sniffle_audio_volume: function (music, volume) {
    if (SniffleAudio.gains) SniffleAudio.gains[music ? 1 : 0].gain.value = volume;
  },
});
