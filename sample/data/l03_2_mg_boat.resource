<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l03_2_mg_boat" type="scene_resource">
		<object name="parent_main">
			<object name="root">
				<geometry name="river" model="mg_boat_river" local="1 0 0 0 1 0 0 0 1 0 112 20"/>
				<geometry name="col_1" model="mg_boat_bank" local="1 0 0 0 1 0 0 0 1 0 112 10"/>
				<geometry name="col_2" model="mg_boat_bank" local="-1 0 0 0 -1 0 0 0 1 1536 656 10"/>
				<geometry name="col_3" model="mg_boat_jetty" local="0 -1 0 1 0 0 0 0 1 150 460 10"/>
				<geometry name="col_4" model="mg_boat_rock" local="1 0 0 0 1 0 0 0 1 600 180 10"/>
				<geometry name="col_5" model="mg_boat_rock" local="1 0 0 0 1 0 0 0 1 1000 500 10"/>
				<geometry name="ship" model="mg_boat_ship" local="1 0 0 0 1 0 0 0 1 700 500 8">
					<geometry name="col_1" model="mg_boat_hull" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				</geometry>
				<geometry name="weather" model="mg_boat_cloud" local="1 0 0 0 1 0 0 0 1 800 112 4"/>
				<geometry name="checkpoint" model="mg_boat_buoy" local="1 0 0 0 1 0 0 0 1 1380 324 6"/>
				<geometry name="boat" model="mg_boat_boat" local="0 -1 0 1 0 0 0 0 1 280 384 -6"/>
			</object>
			<geometry name="rain" model="mg_boat_rain" color="1 1 1 0" motion="fade" local="1 0 0 0 1 0 0 0 1 140 112 -30">
				<add_motion name="start_weather" first="0" last="1" length="1"/>
				<add_motion name="weather" first="1" last="2" length="1"/>
			</geometry>
			<geometry name="direction" model="mg_boat_dial" motion="mg_boat_turn" local="1 0 0 0 1 0 0 0 1 230 216 -40">
				<add_motion name="rotate" first="0" last="1" length="1"/>
			</geometry>
			<geometry name="handle" model="mg_boat_lever" motion="mg_boat_turn" local="1 0 0 0 1 0 0 0 1 820 216 -40">
				<add_motion name="rotate" first="0" last="1" length="1"/>
			</geometry>
		</object>
		<geometry name="border" model="mg_wide_frame" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 864 640 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 752 80 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 752 118 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 152 84 -1"/>
		</geometry>
	</resource>
</resources>
