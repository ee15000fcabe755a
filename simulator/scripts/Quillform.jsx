// Stand-in for the companion script "Quillform.jsx", for the host simulator. It keeps to
// the module's side of the contract: it defines the Quillform object with every function
// the module calls, records each call with its arguments, and answers from replies a test
// has set (or the defaults below); a reply set as a function is called with the arguments.
// Its state lives on $.global, so it survives the re-evaluation that comes with every call.
(function (global) {
    var state = global.quillformStandIn;
    if (!state) {
        state = global.quillformStandIn = { calls: [], replies: {}, loads: 0 };
    }
    state.loads += 1;
    // Authoring handed over by Quillform.enqueueAuthoring waits here until the test lets it
    // run, as the real script runs its queue later.
    state.queued = state.queued || [];
    state.runQueued = function () {
        var queued = state.queued;
        state.queued = [];
        for (var q = 0; q < queued.length; q += 1) {
            (0, eval)(queued[q]);
        }
        return queued.length;
    };

    // What the script answers when no test has said otherwise: "1" lets the layer-command
    // wrapper run the command; the panel data describe a small project with a Repeat
    // generator selected; every other call has nothing to report.
    var defaults = {
        beginLayerCommand: '1',
        panelData: [
            'S|11|Title%20card',
            'S|12|Logo%20%E2%80%94%20variants',
            'S|13|Lower%20third',
            'O|21|Repeat%201%20%C2%B7%20clone%201',
            'O|22|Repeat%201%20%C2%B7%20clone%202',
            'O|23|Repeat%201%20%C2%B7%20clone%203',
            'V|mode|2',
            'V|count|24',
            'V|capacity|32',
            'V|sx|150',
            'V|sy|0',
            'V|sz|40',
            'V|source|12',
            'V|sourceMode|1',
            'V|sourceOrder|1',
            'V|mesh|sphere',
            'V|quality|2',
            'V|selected|22',
            'V|name|Repeat%201%20%E2%80%94%2024%20clones%20on%20a%20radial%20layout'
        ].join('\n')
    };

    function standIn(name) {
        return function () {
            var args = [];
            for (var i = 0; i < arguments.length; i += 1) {
                args.push(arguments[i]);
            }
            state.calls.push({
                name: name,
                args: args,
                hostUndoOwned: global.quillformHostUndoOwned === true
            });
            if (name === 'enqueueAuthoring') {
                state.queued.push(String(args[0]));
            }
            var reply = state.replies[name];
            if (reply === undefined) {
                reply = defaults[name] === undefined ? '' : defaults[name];
            }
            if (typeof reply === 'function') {
                return reply.apply(quillform, args);
            }
            if (reply !== null && typeof reply === 'object') {
                throw new Error(reply.throwMessage);
            }
            return reply;
        };
    }

    var names = [
        'effectAction', 'enqueueEffectActions', 'enqueueAuthoring', 'assetData',
        'collectApply', 'effectAsset', 'beginLayerCommand', 'endLayerCommand',
        'panelData', 'panelAction', 'assignModel', 'relinkModel', 'assignTexture'
    ];
    var quillform = {};
    for (var n = 0; n < names.length; n += 1) {
        quillform[names[n]] = standIn(names[n]);
    }

    // The allocation-progress window, as the script shows it while it allocates objects:
    // the module beside this file, loaded as an external-object library on first use. The
    // arguments go to the library as they are given.
    var libraryFile = String($.fileName).replace(/[\\\/][^\\\/]*$/, '') + '/Quillform.aex';
    function progressCall(name) {
        return function () {
            if (!state.progressLibrary) {
                state.progressLibrary = new ExternalObject('lib:' + libraryFile);
            }
            var library = state.progressLibrary;
            return library[name].apply(library, arguments);
        };
    }
    quillform.beginAllocationProgress = progressCall('progressBegin');
    quillform.updateAllocationProgress = progressCall('progressUpdate');
    quillform.endAllocationProgress = progressCall('progressEnd');
    quillform.unloadAllocationProgress = function () {
        if (state.progressLibrary) {
            state.progressLibrary.unload();
            state.progressLibrary = null;
        }
    };
    global.Quillform = quillform;
}($.global));
