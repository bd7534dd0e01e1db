// The page's side of the player (platform/web/web_platform.cpp calls Module.kivHost): the
// canvas, the keys of the keyboard and of the touch pad, the pace, the dialog, the save slot in
// the browser's storage and the music. The page's files come in the payload that kiv_publish
// wrote into it, each gzip-compressed and in base64.
(() => {
  'use strict';
  const meta = JSON.parse(document.getElementById('kiv-meta').textContent);
  const payload = JSON.parse(document.getElementById('kiv-files').textContent);
  const folder = '/scenario';
  const saveName = 'kivdata.dat';
  const saveKey = 'kiv-save:' + meta.saveId;

  // What a test or a curious player can read of the running player.
  const state = {
    frames: 0, yields: 0, waitsBegun: 0, waitKind: '', sleepsSinceWait: 0, sleeping: false,
    ended: false, exitStatus: null, errorLines: [], boxes: [], music: 'none', musicPlays: 0,
  };
  window.kivPlayer = state;

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  function toBase64(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }
  async function unpack(name) {
    const packed = fromBase64(payload[name]);
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  async function unpackText(name) { return new TextDecoder().decode(await unpack(name)); }

  // --- the screen ---
  const canvas = document.getElementById('kiv-screen');
  const context = canvas.getContext('2d');
  function setZoom(zoom) {
    canvas.style.width = canvas.width * zoom + 'px';
    canvas.style.height = canvas.height * zoom + 'px';
    for (const button of document.querySelectorAll('#kiv-zoom button')) {
      button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === zoom));
    }
  }
  for (const button of document.querySelectorAll('#kiv-zoom button')) {
    button.addEventListener('click', () => setZoom(Number(button.dataset.zoom)));
  }
  // 2x to start with, or the largest whole zoom the window's width holds (a phone's: 1x).
  setZoom(Math.max(1, Math.min(2, Math.floor((window.innerWidth - 16) / canvas.width))));

  // --- the keys: arrows, Z or C, X, Ctrl, Shift, numbered as the player's Key ---
  const keyOfCode = {
    ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, KeyZ: 4, KeyX: 5, KeyC: 6,
    ControlLeft: 7, ControlRight: 7, ShiftLeft: 8, ShiftRight: 8,
  };
  const downSources = new Map();  // key -> the codes or pointers holding it down
  const changes = [];
  let wake = null;
  function noteKey(key, source, down) {
    let sources = downSources.get(key);
    if (!sources) downSources.set(key, sources = new Set());
    const wasDown = sources.size > 0;
    if (down) sources.add(source); else sources.delete(source);
    const isDown = sources.size > 0;
    if (wasDown === isDown) return;
    changes.push(key * 2 + (isDown ? 1 : 0));
    if (isDown) startAudio();
    if (wake) wake();
  }
  const dialog = document.getElementById('kiv-box');
  window.addEventListener('keydown', (event) => {
    const key = keyOfCode[event.code];
    if (key === undefined || dialog.open) return;
    event.preventDefault();
    noteKey(key, event.code, true);
  });
  window.addEventListener('keyup', (event) => {
    const key = keyOfCode[event.code];
    if (key === undefined) return;
    event.preventDefault();
    noteKey(key, event.code, false);
  });
  window.addEventListener('blur', () => {
    for (const [key, sources] of downSources) {
      for (const source of [...sources]) noteKey(key, source, false);
    }
  });
  for (const button of document.querySelectorAll('#kiv-pad button')) {
    const key = Number(button.dataset.key);
    const release = (event) => {
      button.classList.remove('down');
      noteKey(key, 'pointer' + event.pointerId, false);
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      try { button.setPointerCapture(event.pointerId); } catch (gone) { /* already let go */ }
      button.classList.add('down');
      noteKey(key, 'pointer' + event.pointerId, true);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // --- the save slot: kivdata.dat's bytes in the browser's storage, one slot a scenario ---
  let player = null;
  let savedStamp = null;
  // The browser's storage; none where the browser refuses it to a page opened from the disk,
  // and the save then lives only as long as the page.
  function storage() {
    try { return window.localStorage; } catch (refused) { return null; }
  }
  function saveFromPlayer() {
    if (!player) return;
    let stat;
    try { stat = player.FS.stat(folder + '/' + saveName); } catch (missing) { return; }
    const stamp = stat.mtime.getTime() + ':' + stat.size;
    if (stamp === savedStamp) return;
    savedStamp = stamp;
    const bytes = player.FS.readFile(folder + '/' + saveName);
    try { storage().setItem(saveKey, toBase64(bytes)); } catch (full) {
      state.errorLines.push('the browser refused to keep the save: ' + full);
    }
  }
  function storedSave() {
    const text = storage() && storage().getItem(saveKey);
    return text ? fromBase64(text) : null;
  }
  document.getElementById('kiv-save-download').addEventListener('click', () => {
    saveFromPlayer();
    let bytes = storedSave();
    if (!bytes && player) {
      try { bytes = player.FS.readFile(folder + '/' + saveName); } catch (missing) { /* none */ }
    }
    if (!bytes) { status('No save yet.'); return; }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = saveName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
  document.getElementById('kiv-save-upload').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    try { storage().setItem(saveKey, toBase64(bytes)); } catch (refused) { /* this page only */ }
    if (player) {
      player.FS.writeFile(folder + '/' + saveName, bytes);
      const stat = player.FS.stat(folder + '/' + saveName);
      savedStamp = stat.mtime.getTime() + ':' + stat.size;
    }
    status('Loaded ' + file.name + ': the next load in the game reads it.');
    event.target.value = '';
  });

  const statusLine = document.getElementById('kiv-status');
  function status(text) { statusLine.textContent = text; }

  // --- the music: FluidSynth built for the browser, started by the first key press ---
  // `generation` counts the starts and halts: a start still loading when a halt or another
  // start comes after it gives way.
  const music = { synth: null, context: null, starting: null, bytes: null, started: false,
                  playing: false, libraries: null, generation: 0 };
  function loadMusicLibraries() {
    if (!music.libraries) {
      music.libraries = (async () => {
        (0, eval)(await unpackText('libfluidsynth.js'));
        (0, eval)(await unpackText('js-synthesizer.js'));
        await JSSynth.waitForReady();
        // FluidSynth's notes on the stubs of its file functions (the soundfont comes from
        // memory) are no failure of the page.
        JSSynth.disableLogging();
        return await unpack('soundfont.sf2');
      })();
    }
    return music.libraries;
  }
  // A synthesizer with the soundfont, rendering at `sampleRate`.
  async function makeSynthesizer(sampleRate) {
    const soundfont = await loadMusicLibraries();
    const synth = new JSSynth.Synthesizer();
    synth.init(sampleRate);
    await synth.loadSFont(soundfont.slice().buffer);
    return synth;
  }
  function startAudio() {
    if (music.starting || !payload['soundfont.sf2']) return;
    music.context = new AudioContext();
    music.starting = (async () => {
      const synth = await makeSynthesizer(music.context.sampleRate);
      synth.createAudioNode(music.context, 8192).connect(music.context.destination);
      music.synth = synth;
      state.music = 'ready';
      if (music.started) await playMusic();
    })().catch((failure) => { state.errorLines.push('music: ' + failure); state.music = 'failed'; });
  }
  async function playMusic() {
    const synth = music.synth;
    if (!synth || !music.bytes) return;
    const generation = ++music.generation;
    synth.stopPlayer();
    await synth.resetPlayer();
    if (generation !== music.generation) return;
    await synth.addSMFDataToPlayer(music.bytes.slice().buffer);
    if (generation !== music.generation) return;
    await synth.playPlayer();
    if (generation !== music.generation) { synth.stopPlayer(); return; }
    music.playing = true;
    state.music = 'playing';
    state.musicPlays++;
  }
  function haltMusic() {
    music.generation++;
    music.started = false;
    music.playing = false;
    if (music.synth) music.synth.stopPlayer();
    state.music = music.synth ? 'ready' : 'none';
  }

  // An offline render of a music of the scenario: the mean square of its samples over the
  // first `seconds`, for the page's own test that the music sounds.
  state.renderMusicOffline = async (name, seconds) => {
    const sampleRate = 22050;
    const synth = await makeSynthesizer(sampleRate);
    const bytes = player.FS.readFile(folder + '/' + name);
    await synth.addSMFDataToPlayer(bytes.slice().buffer);
    await synth.playPlayer();
    const block = 1024;
    const left = new Float32Array(block), right = new Float32Array(block);
    let sum = 0, count = 0;
    for (let done = 0; done < seconds * sampleRate; done += block) {
      synth.render([left, right]);
      for (let i = 0; i < block; ++i) sum += left[i] * left[i] + right[i] * right[i];
      count += 2 * block;
    }
    synth.close();
    return sum / count;
  };

  // --- what the player calls ---
  let sleepTimer = null;
  const host = {
    setTitle(title) { document.title = meta.title ? meta.title + ' - ' + title : title; },
    present(rgba, width, height) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      state.frames++;
    },
    takeKeyChange() { return changes.length ? changes.shift() : -1; },
    wait(ms) {
      state.yields++;
      saveFromPlayer();
      if (changes.length) return Promise.resolve();
      if (ms !== 0) state.sleepsSinceWait++;
      state.sleeping = true;
      return new Promise((resolve) => {
        const done = () => {
          clearTimeout(sleepTimer);
          wake = null;
          state.sleeping = false;
          resolve();
        };
        wake = done;
        if (ms >= 0) sleepTimer = setTimeout(done, ms);
      });
    },
    waitBegan(kind) {
      state.waitsBegun++;
      state.waitKind = kind;
      state.sleepsSinceWait = 0;
    },
    messageBox(title, text, icon) {
      state.boxes.push({ title, text, icon });
      document.getElementById('kiv-box-title').textContent = title;
      document.getElementById('kiv-box-text').textContent = text;
      return new Promise((resolve) => {
        dialog.addEventListener('close', () => resolve(), { once: true });
        dialog.showModal();
        document.getElementById('kiv-box-ok').focus();
      });
    },
    errorLine(line) { state.errorLines.push(line); console.log(line); },
    playWave(bytes, mode) {
      if (!bytes.length) return Promise.resolve();
      const audio = new Audio(URL.createObjectURL(new Blob([bytes], { type: 'audio/wav' })));
      audio.loop = mode === 0;
      const played = audio.play().catch(() => {});
      if (mode !== 2) return Promise.resolve();
      return played.then(() => new Promise((resolve) => {
        audio.addEventListener('ended', resolve, { once: true });
        audio.addEventListener('error', resolve, { once: true });
      }));
    },
    runEnded(code) {
      saveFromPlayer();
      haltMusic();
      state.ended = true;
      state.exitStatus = code;
      status('The scenario has ended.');
    },
    musicLoad(bytes) { music.bytes = bytes; return true; },
    musicStart() {
      music.started = true;
      music.playing = false;
      if (music.synth) playMusic().catch((failure) => state.errorLines.push('music: ' + failure));
    },
    musicHalt() { haltMusic(); },
    musicUnload() { haltMusic(); music.bytes = null; },
    // Before the synthesizer is there (no key pressed yet, or no soundfont) the music is
    // still playing as far as the player can tell, so it is not started over and over.
    musicEnded() {
      if (!music.synth || !music.started || !music.playing) return false;
      return !music.synth.isPlayerPlaying();
    },
  };

  (async () => {
    const [script, wasm] = await Promise.all([unpackText('kiv_player.js'), unpack('kiv_player.wasm')]);
    const files = await Promise.all(meta.files.map(async (name) => [name, await unpack('scenario/' + name)]));
    const tables = await Promise.all(['glyphs.bin', 'code_page.bin'].map(async (name) => [name, await unpack(name)]));
    (0, eval)(script);
    player = await createKivPlayer({
      wasmBinary: wasm,
      kivHost: host,
      print: (line) => console.log(line),
      printErr: (line) => { state.errorLines.push(line); console.log(line); },
      preRun: [(module) => {
        player = module;
        const fs = module.FS;
        fs.mkdir('/kiv');
        for (const [name, bytes] of tables) fs.writeFile('/kiv/' + name, bytes);
        fs.mkdir(folder);
        for (const [name, bytes] of files) fs.writeFile(folder + '/' + name, bytes);
        const save = storedSave();
        if (save) fs.writeFile(folder + '/' + saveName, save);
      }],
    });
  })().catch((failure) => {
    status('The player could not start: ' + failure);
    throw failure;
  });
})();
