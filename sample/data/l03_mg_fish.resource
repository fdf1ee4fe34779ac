<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l03_mg_fish" type="scene_resource">
		<geometry name="background" model="mg_fish_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="game_fieldm" model="mg_fish_water" local="1 0 0 0 1 0 0 0 1 140 276 10"/>
		<object name="level1" local="1 0 0 0 1 0 0 0 1 0 0 -6"/>
		<object name="level2" local="1 0 0 0 1 0 0 0 1 0 0 -8"/>
		<geometry name="fish1" model="mg_fish_fish" visible="false" local="1 0 0 0 1 0 0 0 1 -200 400 -6">
			<geometry name="head" model="mg_fish_head" local="1 0 0 0 1 0 0 0 1 22 0 0"/>
		</geometry>
		<geometry name="fish2" model="mg_fish_fish2" fish_speed="45" visible="false" local="1 0 0 0 1 0 0 0 1 -200 300 -6">
			<geometry name="head" model="mg_fish_head" local="1 0 0 0 1 0 0 0 1 22 0 0"/>
		</geometry>
		<geometry name="win1" model="mg_fish_token" local="1 0 0 0 1 0 0 0 1 160 124 -4"/>
		<geometry name="win2" model="mg_fish_token" local="1 0 0 0 1 0 0 0 1 200 124 -4"/>
		<geometry name="progress1" model="mg_fish_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 740 130 -4">
			<add_motion name="progress" first="0" last="1" length="1"/>
		</geometry>
		<object name="rod" local="1 0 0 0 1 0 0 0 1 512 150 -10">
			<geometry name="rod_look" model="mg_fish_rod" local="1 0 0 0 1 0 0 0 1 -5 0 0"/>
			<object name="rope_start" local="1 0 0 0 1 0 0 0 1 0 140 0"/>
			<geometry name="rope_finish" model="mg_fish_float" local="1 0 0 0 1 0 0 0 1 0 140 -2">
				<object name="poplavok">
					<geometry name="hook_target" model="mg_fish_hook"/>
				</object>
			</geometry>
		</object>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
</resources>
