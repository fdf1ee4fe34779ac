<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="options" type="scene_resource">
		<object name="window_options" local="1 0 0 0 1 0 0 0 1 312 184 0">
			<geometry name="back" model="panel" local="1 0 0 0 1 0 0 0 1 0 0 5"/>
			<text name="title" color="1 0.27 0.16 0.06" model="area_title" font_id="0" alignment="cc" text_id="options_title" local="1 0 0 0 1 0 0 0 1 -20 340 -1"/>
			<text name="sound_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_sound" local="1 0 0 0 1 0 0 0 1 30 276 -1"/>
			<slider name="sound" min="0" max="100" cur="100" local="1 0 0 0 1 0 0 0 1 210 290 -1">
				<geometry name="track" object="tracker" model="slider_track"/>
				<button name="thumb" object="button" model="small_button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
				<button name="minus" model="small_button" local="1 0 0 0 1 0 0 0 1 -32 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="-" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
				<button name="plus" model="small_button" local="1 0 0 0 1 0 0 0 1 128 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="+" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
			</slider>
			<text name="music_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_music" local="1 0 0 0 1 0 0 0 1 30 216 -1"/>
			<slider name="music" min="0" max="100" cur="100" local="1 0 0 0 1 0 0 0 1 210 230 -1">
				<geometry name="track" object="tracker" model="slider_track"/>
				<button name="thumb" object="button" model="small_button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
				<button name="minus" model="small_button" local="1 0 0 0 1 0 0 0 1 -32 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="-" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
				<button name="plus" model="small_button" local="1 0 0 0 1 0 0 0 1 128 -8 0">
					<text name="label" model="small_button" font_id="0" alignment="cc" text="+" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
			</slider>
			<text name="fullscreen_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_fullscreen" local="1 0 0 0 1 0 0 0 1 30 154 -1"/>
			<checkbox name="fullscreen" model="check_box" local="1 0 0 0 1 0 0 0 1 330 160 -1"/>
			<text name="low_quality_label" color="1 0.27 0.16 0.06" model="menu_button" font_id="0" alignment="lc" text_id="options_low_quality" local="1 0 0 0 1 0 0 0 1 30 104 -1"/>
			<checkbox name="low_quality" model="check_box" local="1 0 0 0 1 0 0 0 1 330 110 -1"/>
			<button name="close" model="menu_button" local="1 0 0 0 1 0 0 0 1 120 30 -1">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="options_close" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
		</object>
	</resource>
</resources>
